#pragma once

// The byte arrays and their size constants (EmbeddedResources::background_main_png and
// background_main_pngSize, ...), generated at build time from the build's resource list.
#include <EmbeddedResourceData.h>

// The files built into the program: the editor's pictures and the factory preset file.
namespace EmbeddedResources
{
inline constexpr int numResources = 19;

// Resource names (the file name with '.' as '_' and '-' dropped) and file names, in resource order.
extern const char* const resourceNames[numResources];
extern const char* const resourceFileNames[numResources];

// The resource whose name hashes like resourceName, with its size in sizeOut; null with a size
// of 0 when no name matches.
const char* findResource (const char* resourceName, int& sizeOut);
}
