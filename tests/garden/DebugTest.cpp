/*
 * Boots an in-memory session with seed 3, drags the hand by scripted touches and prints where the
 * left crop, the nine fields and a downward ray's hit lie; it asserts nothing about them, so the
 * output is for reading by eye.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "frontends/GameSession.h"
#include "frontends/Automation.h"
#include "garden/Garden.h"
#include "garden/Hand.h"
#include "garden/Field.h"
#include "engine/PhysicsWorld.h"
#include "engine/Collider.h"
TEST(Debug, Rays) {
    SessionOptions o; o.inMemory = true; o.seed = 3;
    GameSession s(o); s.boot();
    Automation a(s.engine());
    // The 1.5 s wait outlasts the second the hand takes to deal its first pair; h->L is read below
    // and needs that pair.
    a.execute("step 1.5"); a.execute("down 360 1057"); a.execute("step 0.05"); a.execute("move 360 700"); a.execute("step 0.1");
    Hand* h = s.engine().scene().findComponent<Hand>();
    auto p = h->L->transform().position();
    std::printf("L at %f %f %f\n", p.x, p.y, p.z);
    Garden* g = Garden::_instance.get();
    for (int r=0;r<3;++r) for (int c=0;c<3;++c) { auto q = g->FieldAt(r,c)->transform().position(); std::printf("field %d,%d at %f %f %f\n", r,c,q.x,q.y,q.z);}
    engine::RaycastHit hit;
    bool ok = s.engine().physics().raycast({p, {0,-1,0}}, hit, 4.0f);
    std::printf("hit %d %s colliders %zu\n", ok, ok ? hit.collider->object().name().c_str() : "-", s.engine().physics().colliderCount());
}
