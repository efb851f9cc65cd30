#include "KyGrids.h"
