// Linked into every program of the sanitizer build: a library the program opens stays loaded
// until the process ends. SDL opens and closes the OpenGL driver and D-Bus at run time; once
// closed, their frames in LeakSanitizer's exit report are "<unknown module>", and
// tools/lsan-suppressions.txt, which names libraries, cannot reach them. Defined in the program
// itself, this dlclose comes before the C library's for every library the program loads.

extern "C" int dlclose(void*) { return 0; }
