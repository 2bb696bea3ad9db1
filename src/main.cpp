/*
 * Enters the program through wWinMain and returns its result as the exit code.
 */
#include "app/application.h"

int main() { return wWinMain(); }
