/*
 * Hands the command line to the desktop library and returns its exit status.
 */
#include "vek_desktop_lib/lib.h"

int main(int argc, char** argv) {
  return vek_desktop_lib::run(argc, argv);
}
