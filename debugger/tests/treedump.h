// A canonical text of a program tree, for comparing trees in tests.
#pragma once

#include <string>

#include "programtree.h"

std::string dumpTree(RyTree& tree);
