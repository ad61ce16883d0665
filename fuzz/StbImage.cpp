// The image decoder compiled from its header, for the texture fuzzer alone (see CMakeLists.txt).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
