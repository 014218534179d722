#include "windows/helptext.h"
