#pragma once

class LevelBlock;
class LBConnector;

// What the path map holds at one spot: the first connector to arrive and its
// partner (null until one arrives).
struct LevelBlockConn {
    LevelBlock* Block0 = nullptr;
    LBConnector* Connector0 = nullptr;
    LevelBlock* Block1 = nullptr;
    LBConnector* Connector1 = nullptr;
};
