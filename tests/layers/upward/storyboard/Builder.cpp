#include "image/Picture.h"
#include "formation/Composer.h"
