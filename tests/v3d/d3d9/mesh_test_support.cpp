#include "mesh_test_support.h"

#include <string>

std::string SkinnedTrianglesFile(int bones, const std::vector<std::string>& meshes) {
    std::string text = "xof 0303txt 0032\nFrame Root {\n";
    for (int b = 0; b < bones; ++b) text += " Frame B" + std::to_string(b) + " { }\n";
    for (size_t m = 0; m < meshes.size(); ++m) {
        text += " Mesh M" + std::to_string(m) + " {\n  3; 0;0;0;, 1;0;0;, 0;1;0;;\n  1; 3;0,1,2;;\n";
        // Every bone of the palette is named, only the wanted one carries weight.
        for (int b = 0; b < bones; ++b) {
            const bool used = "B" + std::to_string(b) == meshes[m];
            text += "  SkinWeights { \"B" + std::to_string(b) + "\"; " +
                    (used ? "3; 0,1,2; 1.0,1.0,1.0;" : "0;") + " 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
        }
        text += " }\n";
    }
    return text + "}\n";
}
