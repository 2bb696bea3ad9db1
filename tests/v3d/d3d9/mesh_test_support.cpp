/*
 * Writes the text of a skinned .X mesh, so that a test can choose the palette size and the bone
 * that moves each triangle.
 */
#include "mesh_test_support.h"

#include <string>

std::string SkinnedTrianglesFile(int bones, const std::vector<std::string>& meshes) {
    std::string text = "xof 0303txt 0032\nFrame Root {\n";
    for (int b = 0; b < bones; ++b) text.append(" Frame B").append(std::to_string(b)).append(" { }\n");
    for (size_t m = 0; m < meshes.size(); ++m) {
        text.append(" Mesh M")
            .append(std::to_string(m))
            .append(" {\n  3; 0;0;0;, 1;0;0;, 0;1;0;;\n  1; 3;0,1,2;;\n");
        // Every bone of the palette is named, only the wanted one carries weight.
        for (int b = 0; b < bones; ++b) {
            const std::string bone = std::string("B").append(std::to_string(b));
            // The names must match exactly: with four bones, B0 to B3, an entry "B7" matches none
            // and its triangle gets no weight.
            const bool used = bone == meshes[m];
            text.append("  SkinWeights { \"").append(bone).append("\"; ");
            text.append(used ? "3; 0,1,2; 1.0,1.0,1.0;" : "0;")
                .append(" 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n");
        }
        text.append(" }\n");
    }
    return text.append("}\n");
}
