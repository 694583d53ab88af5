#include "game/game_tree.h"
