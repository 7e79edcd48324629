// Worksheets from outside.
#include "paper_tools.h"
