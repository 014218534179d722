#include "windows/helpprint.h"
