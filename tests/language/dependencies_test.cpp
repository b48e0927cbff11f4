#include "formula_fixture.h"
