// The column record of a panel now lives in the shared tables of the foundation.
#pragma once

#include "foundation/qmkUiTables.h"
