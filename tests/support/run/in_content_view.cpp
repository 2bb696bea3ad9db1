// in_content_view COMMAND [ARGUMENT...]
// Runs the command in a data tree of its own that reads as content/ (links to it, its own empty
// per-user settings and Log folders) and removes the tree afterwards, so that a tool run on the
// content tree as a test writes nothing into content/. Ends as the command ended.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "support/content_view.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: in_content_view COMMAND [ARGUMENT...]\n");
        return 2;
    }
    try {
        testsupport::ScopedTempDir tree;
        testsupport::LinkContent(tree.path());
        const pid_t child = fork();
        if (child < 0) return 2;
        if (child == 0) {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
            _exit(127);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) return 2;
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WEXITSTATUS(status);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "in_content_view: %s\n", error.what());
        return 2;
    }
}
