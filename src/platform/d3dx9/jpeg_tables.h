#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::d3dx9 {

// Whether every scan of a JPEG file names only Huffman and quantisation tables that the file
// defined before it, as far as stb reads the scan's tables (a progressive scan of DC
// coefficients needs no AC table, a refining one no Huffman table). stb keeps the tables in
// memory it does not clear, so a table never defined is whatever that memory held: garbage
// pixels, or a failed assertion inside stb. A file whose segments stb would refuse anyway
// answers true and is left to stb.
bool JpegScansHaveTheirTables(const uint8_t* bytes, size_t size);

}  // namespace platform::d3dx9
