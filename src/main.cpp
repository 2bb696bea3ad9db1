#include "core/application.h"

int main() { return wWinMain(); }
