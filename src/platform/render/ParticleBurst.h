#pragma once
// A short burst of sparks that plays once each time its object becomes
// active (the puff over a newly bought computer). The sparks fly out from
// the object, fall under `gravity` and fade over `duration` seconds of game
// time. Every spark's path is fixed by its index, so a burst looks the same
// every time and needs no per-frame work.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/ui/Sprite.h"

namespace lc {

template <class T>
class Fields;

class ParticleBurst : public Component {
public:
    static void Describe(Fields<ParticleBurst>& f);

    int count = 24;
    float duration = 1.0f;  // seconds each spark lives
    float speed = 4.0f;     // world units per second at the start
    float size = 0.25f;     // world units across at the start
    float gravity = 6.0f;   // world units per second squared, downwards
    Color color{1.0f, 0.85f, 0.2f, 1.0f};
    Sprite sprite{"star"};
    // Removes its object once the sparks are gone.
    bool destroyWhenDone = false;

    // Starts the burst again from its first instant.
    void Play();
    // Game seconds since the burst began; negative before the first play.
    float age() const;
    bool isPlaying() const;

    struct Spark {
        Vec3 offset;  // from the object's position, world units
        float size;
        float alpha;
    };
    // Spark `index` (0..count-1) at `age` seconds into the burst.
    Spark SparkAt(int index, float age) const;

    void OnEnable() override;
    void Update() override;

private:
    double startTime_ = -1.0;
};

}  // namespace lc
