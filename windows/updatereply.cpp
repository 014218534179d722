#include "windows/updatereply.h"
