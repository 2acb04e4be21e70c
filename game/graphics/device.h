// The Direct3D object and the full-screen device: creation, fixed states, reset and release.
#pragma once

#include <d3d8.h>

extern IDirect3D8* direct3D;
extern IDirect3DDevice8* device;
extern D3DLIGHT8 light;
extern D3DTEXTUREFILTERTYPE filter;
extern bool deviceLost;

D3DPRESENT_PARAMETERS buildPresentParameters();
const char* createDevice();
void setRenderStates();
void setLight();
const char* setMaterial();
void setTextureFiltering();
const char* resetDevice();
void releaseDevice();

// Vertex buffer usage and pool by the hardwareVertexProcessing setting, for static buffers.
DWORD staticBufferUsage();
D3DPOOL staticBufferPool();

void resetDeviceForLoad();
