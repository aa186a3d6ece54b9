/*
 * Gives the shared advert switch its storage, starting out false.
 */
#include "data/GameData.h"

bool GameData::isUseAOA = false;
