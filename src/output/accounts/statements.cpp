#include "output/accounts/accounts.h"
