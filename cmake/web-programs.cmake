# The web build's programs. zandor-replay runs under node on the machine's own files, so that
# its trace can be compared with the native one byte for byte.
target_link_options(zandor-replay PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
