#include "sbase/log.h"

int main() {
    sbase::LogMsg("startup...");
    return 0;
}
