#pragma once
// An elastic edge for a scroll view: attached to the node that has the ScrollView, it keeps the
// content between the view's minPos and maxPos the way a phone list does. A finger that pulls past
// an end moves the content less and less (never more than `reach` past it); once the finger lets
// go, or a fling carries the content past an end, the content springs back to that end. The view
// itself must not clamp (ScrollView::clamp false), or there would be nothing to spring back from.
#include "node.hpp"

namespace eng {

class ElasticScroll : public BehaviourOf<ElasticScroll> {
public:
    float reach = 120;        // the farthest the content goes past an end, logical units
    float springRate = 14;    // how fast it returns: the share left after t seconds is exp(-rate t)

    void update(float dt) override;
    // Needs frames while the content is out of bounds and no finger holds it.
    bool busy() const override { return springing_; }

    // How far a pull of `pull` units past an end shows: about half of it at first, never `reach`.
    static float rubber(float pull, float reach);

private:
    bool dragging_ = false;
    bool springing_ = false;
    Vec2 shown_{}, pulled_{};   // during a drag: where the content shows and where the finger put it
};

}  // namespace eng
