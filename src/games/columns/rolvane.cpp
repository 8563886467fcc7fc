/*
 * Turns drags, key steps and button clicks into snaps of a scroll view's content onto page
 * positions. start() finds the content, has layoutPages() store one content position per page and
 * hooks the scroll view's drag callbacks. A drag or a step then picks a page and LerpToPage() sets
 * the target, which update() approaches frame by frame while refreshing BoxAtual, the value
 * GameManager copies into its rules as the centre box. While the column is disabled, update() does
 * nothing and the drag handlers put the content back at frozenAt_.
 */
#include "rolvane.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/engine.hpp"
#include "games/columns/game_manager.hpp"
#include "games/state/game_controller.hpp"

namespace games::columns {

Rolvane::~Rolvane() {
    // The buttons' callbacks hold the same shared pointer, so clearing it here makes their later
    // clicks do nothing. It is null if start() never ran.
    if (self_.p) *self_.p = nullptr;
}

void Rolvane::start() {
    gameController_ = engine().find<GameController>();
    _scrollRectRect = &node();
    _scrollRectComponent = node().scroll ? &*node().scroll : nullptr;
    _container = _scrollRectComponent ? _scrollRectComponent->content : nullptr;
    // Read once, here: the pages must already be children of the content when start() runs.
    _pageCount = _container ? int(_container->childCount()) : 0;
    if (!_container) engine().log().write("Rolvane \"" + node().name + "\": no scroll view content; the column stays still");

    bool h = _scrollRectComponent && _scrollRectComponent->horizontal;
    bool v = _scrollRectComponent && _scrollRectComponent->vertical;
    if (h && !v) {
        _horizontal = true;
    } else if (v && !h) {
        _horizontal = false;
    } else {
        engine().log().write("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }

    _lerp = false;
    // Must come before SetPage(), which reads the positions stored here.
    layoutPages();
    SetPage(startingPage);
    SetPageSelection(startingPage);
    // The clamped page, so that a starting page outside the column does not click on the first frame.
    old = _currentPage;
    BoxAtual = _currentPage;

    if (_scrollRectComponent) {
        _scrollRectComponent->onBeginDrag = [this](eng::Node&) { OnBeginDrag(); };
        _scrollRectComponent->onDrag = [this](eng::Node&) { OnDrag(); };
        _scrollRectComponent->onEndDrag = [this](eng::Node&) { OnEndDrag(); };
    }
    self_.p = std::make_shared<Rolvane*>(this);
    auto token = self_.p;
    if (nextButton) {
        if (!nextButton->button) nextButton->button = eng::Button{};
        nextButton->button->onClick = [token](eng::Node&) {
            if (*token) (*token)->NextScreen();
        };
    }
    if (prevButton) {
        if (!prevButton->button) prevButton->button = eng::Button{};
        prevButton->button->onClick = [token](eng::Node&) {
            if (*token) (*token)->PreviousScreen();
        };
    }
}

// Places the pages side by side or top to bottom, and stores for each the content position that
// centres it. With five pages 100 units high, page 0 sits at y = 200 and page 4 at y = -200, so
// the content rests at -200 for page 0 and at 200 for page 4.
void Rolvane::layoutPages() {
    _pagePositions.clear();
    if (!_container) return;
    eng::Vec2 size = node().size;
    if (node().stretch) {
        eng::ScreenRect r = node().screenRect();
        size = {r.w, r.h};
    }
    int pageWidth = 0, pageHeight = 0, offsetX = 0, offsetY = 0, contentWidth = 0, contentHeight = 0;
    if (_horizontal) {
        pageWidth = int(size.x);
        offsetX = pageWidth / 2;
        contentWidth = pageWidth * _pageCount;
        _fastSwipeThresholdMaxLimit = pageWidth;
    } else {
        pageHeight = int(size.y);
        offsetY = pageHeight / 2;
        contentHeight = pageHeight * _pageCount;
        _fastSwipeThresholdMaxLimit = pageHeight;
    }
    // The content and its pages hang from the middle of the view.
    _container->anchor = {0.5f, 0.5f};
    _container->pivot = {0.5f, 0.5f};
    _container->stretch = false;
    _container->size = {float(contentWidth), float(contentHeight)};
    _container->pos = {float(contentWidth / 2), float(contentHeight / 2)};
    for (int i = 0; i < _pageCount; ++i) {
        eng::Node* page = _container->child(std::size_t(i));
        eng::Vec2 p = _horizontal ? eng::Vec2{float(i * pageWidth - contentWidth / 2 + offsetX), 0.f}
                                  : eng::Vec2{0.f, float(-(i * pageHeight - contentHeight / 2 + offsetY))};
        page->anchor = {0.5f, 0.5f};
        page->pivot = {0.5f, 0.5f};
        page->pos = p;
        // Negated because the content has to move opposite to a page's offset to bring that page
        // to the middle.
        _pagePositions.push_back(-p);
    }
}

eng::Vec2 Rolvane::contentPos() const { return _container ? _container->pos : eng::Vec2{}; }

void Rolvane::playClick() {
    if (!gameController_) gameController_ = engine().find<GameController>();
    if (gameController_) gameController_->Click();
}

// Leaves a running snap and BoxAtual as they are; GameManager::Check() calls SetEnabled(false)
// right after, which stops the one and updates the other.
void Rolvane::SetPage(int aPageIndex) {
    if (_pageCount <= 0 || !_container) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _container->pos = _pagePositions[std::size_t(aPageIndex)];
    frozenAt_ = _container->pos;
    _currentPage = aPageIndex;
}

void Rolvane::LerpToPage(int aPageIndex) {
    if (_pageCount <= 0 || !_container) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[std::size_t(aPageIndex)];
    _lerp = true;
    // The target counts as current at once, so two quick NextScreen() calls move two pages even if
    // the first snap is still running.
    _currentPage = aPageIndex;
    playClick();
}

void Rolvane::NextScreen() { LerpToPage(_currentPage + 1); }
void Rolvane::PreviousScreen() { LerpToPage(_currentPage - 1); }

int Rolvane::GetNearestPage() const {
    eng::Vec2 at = contentPos();
    float best = FLT_MAX;
    // Stays the answer when there are no stored positions.
    int page = _currentPage;
    for (std::size_t i = 0; i < _pagePositions.size(); ++i) {
        float d = eng::sqrDistance(_pagePositions[i], at);
        if (d < best) {
            best = d;
            page = int(i);
        }
    }
    return page;
}

void Rolvane::SetPageSelection(int aPageIndex) {
    if (_previousPageSelectionIndex == aPageIndex) return;
    _previousPageSelectionIndex = aPageIndex;
}

void Rolvane::update(float dt) {
    if (!enabled || !_container) return;
    if (_lerp) {
        // The cap keeps a slow frame from overshooting: at rate 10, a frame of 1/60 s closes a
        // sixth of the gap, and one of 0.1 s or more closes it all.
        float t = std::min(decelerationRate * dt, 1.f);
        _container->pos = eng::lerp(_container->pos, _lerpTo, t);
        // Squared distance, so the snap ends within half a unit. Easing alone would only creep
        // closer, and leftover velocity would carry the column off the page again.
        if (eng::sqrDistance(_container->pos, _lerpTo) < 0.25f) {
            _container->pos = _lerpTo;
            _lerp = false;
            if (_scrollRectComponent) _scrollRectComponent->velocity = {0, 0};
        } else {
            keepInertiaTowardTarget(dt);
        }
        if (_showPageSelection) SetPageSelection(GetNearestPage());
    }
    BoxAtual = GetNearestPage();
    if (old != BoxAtual) {
        playClick();
        old = BoxAtual;
    }
}

void Rolvane::OnBeginDrag() {
    if (!enabled) return;
    _lerp = false;
    _dragging = false;
}

void Rolvane::OnDrag() {
    if (!enabled) {
        // The scroll view still moves a drag that began before the column froze: hold it.
        if (_container) _container->pos = frozenAt_;
        return;
    }
    if (!_dragging) {
        _dragging = true;
        _timeStamp = engine().time();
        _startPosition = contentPos();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

void Rolvane::OnEndDrag() {
    if (!enabled) {
        if (_container) _container->pos = frozenAt_;
        if (_scrollRectComponent) _scrollRectComponent->velocity = {0, 0};
        return;
    }
    eng::Vec2 at = contentPos();
    // Positive means toward a higher page: content moved left when horizontal, up when vertical.
    float difference = _horizontal ? _startPosition.x - at.x : -(_startPosition.y - at.y);
    double elapsed = engine().time() - _timeStamp;
    float size = std::fabs(difference);
    // With the default settings and a 150-unit page, moving 120 units in 0.2 s steps one page from
    // _currentPage; 80 units, or the same 120 in 0.5 s, goes to the nearest page instead.
    if (_dragging && elapsed < fastSwipeThresholdTime && float(fastSwipeThresholdDistance) < size &&
        size < float(_fastSwipeThresholdMaxLimit)) {
        if (difference > 0) LerpToPage(_currentPage + 1);
        else LerpToPage(_currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
    // The delay lets the snap settle first: at 60 frames a second and the default rate, easing
    // alone brings a 150-unit gap under half a unit in 32 frames, about 0.53 s.
    invoke([this] { Check(); }, 0.7);
}

void Rolvane::Turn(int step) {
    if (!enabled || _pageCount <= 0) return;
    // Counts from the page nearest the middle now, not from the target of a running snap.
    LerpToPage(std::clamp(BoxAtual + step, 0, _pageCount - 1));
    invoke([this] { Check(); }, 0.7);
}

void Rolvane::Check() {
    if (auto* board = engine().find<GameManager>()) board->Check();
}

void Rolvane::SetEnabled(bool on) {
    enabled = on;
    if (node().scroll) {
        node().scroll->enabled = on;
        if (!on) node().scroll->velocity = {0, 0};
    }
    if (!on) {
        _lerp = false;
        _dragging = false;
        frozenAt_ = contentPos();
        // update() skips a disabled column, so BoxAtual is brought up to date here; setting old
        // with it avoids a click on re-enabling. Before start() there are no positions to compare.
        if (started()) {
            BoxAtual = GetNearestPage();
            old = BoxAtual;
        }
    }
}

void Rolvane::keepInertiaTowardTarget(float dt) {
    // The scroll view moves the content by its velocity after this frame's snap step. That carry
    // is kept only while it heads for the snap's target and stops short of it, so the column
    // glides on after a fling and eases in without overshooting or bouncing back.
    if (!_scrollRectComponent) return;
    eng::Vec2& v = _scrollRectComponent->velocity;
    eng::Vec2 gap = _lerpTo - contentPos();
    float speed = _horizontal ? v.x : v.y;
    float left = _horizontal ? gap.x : gap.y;
    // With 20 units left and a frame of 1/60 s, a speed of 900 carries 15 units and is kept; 1500
    // would carry 25 and is dropped.
    if (speed * left <= 0 || std::fabs(speed * dt) >= std::fabs(left)) v = {0, 0};
    else if (_horizontal) v.y = 0;
    else v.x = 0;
}

bool Rolvane::busy() const {
    // The scroll view's own flag covers a drag that has begun but not yet reached OnDrag().
    return _lerp || _dragging || (_scrollRectComponent && _scrollRectComponent->dragging);
}

std::string Rolvane::describe() const { return "page=" + std::to_string(BoxAtual); }

}  // namespace games::columns
