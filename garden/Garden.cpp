#include "garden/Garden.h"

engine::Handle<Garden> Garden::_instance;

void Garden::onCreate() { _instance = this; }
