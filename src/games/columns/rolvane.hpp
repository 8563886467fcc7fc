#pragma once
// Rolvane: a snapping column (or row) of pages on a scroll view. The scroll view's content holds
// one child per page; the player drags it, and when the finger lifts the content eases to one page
// exactly in the middle of the view (a short, quick flick moves exactly one page); the scroll
// view's own inertia helps a fling along toward that page but never carries it past. The column
// reports the page nearest its middle in BoxAtual every frame, plays the Click cue whenever that
// page changes, and 0.7 s after every drag asks the letter-columns board to check the word.
//
// It sits on a node that has a ScrollView whose content is set; the node's own rectangle is the
// viewport (one page). The board uses it vertically (page 0 is the top box); it also runs
// horizontally, with optional previous / next buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace games {
class GameController;
}

namespace games::columns {

class Rolvane : public eng::BehaviourOf<Rolvane> {
public:
    // --- settings (set in the scene) ---
    int startingPage = 0;                  // page shown at start; the board sets it before start
    float fastSwipeThresholdTime = 0.3f;   // s: a shorter drag may count as a fast swipe
    int fastSwipeThresholdDistance = 100;  // units: a fast swipe moves more than this
    float decelerationRate = 10;           // speed of the snap (share of the gap closed per second)
    eng::Node* prevButton = nullptr;       // optional: its click moves one page back
    eng::Node* nextButton = nullptr;       // optional: its click moves one page on

    // --- state ---
    int _fastSwipeThresholdMaxLimit = 0;   // a fast swipe moves less than one page
    eng::ScrollView* _scrollRectComponent = nullptr;
    eng::Node* _scrollRectRect = nullptr;
    eng::Node* _container = nullptr;
    bool _horizontal = false;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    eng::Vec2 _lerpTo{};
    std::vector<eng::Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0;
    eng::Vec2 _startPosition{};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<eng::Image*> _pageSelectionImages;   // page markers: none are drawn
    int BoxAtual = 0;                                 // page nearest the middle
    int old = 0;                                      // BoxAtual when Click last sounded

    // A disabled column neither follows drags nor updates BoxAtual.
    bool enabled = true;

    Rolvane() = default;
    Rolvane(const Rolvane&) = default;
    ~Rolvane() override;

    void start() override;
    void update(float dt) override;
    bool busy() const override;
    std::string describe() const override;

    // Jumps to a page without animation or sound; the index is clamped to the pages.
    void SetPage(int aPageIndex);
    // Starts the snap to a page (clamped) and plays Click.
    void LerpToPage(int aPageIndex);
    // One box on (the keyboard's up and down), snapping there and checking the word as a drag does.
    void Turn(int step);
    void NextScreen();
    void PreviousScreen();
    // The page whose stored position is nearest the content's position; the lowest index wins a tie.
    int GetNearestPage() const;
    void SetPageSelection(int aPageIndex);
    // Asks the letter-columns board to check the word (nothing happens without a board).
    void Check();

    // Enables or disables the column. Disabling stops a running snap and the scroll view's inertia,
    // disables the scroll view and keeps the content where it is; a drag already in progress no
    // longer moves it.
    void SetEnabled(bool on);

    // Drag notifications from the scroll view.
    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();

private:
    void layoutPages();
    eng::Vec2 contentPos() const;
    void playClick();
    void keepInertiaTowardTarget(float dt);
    GameController* gameController_ = nullptr;
    eng::Vec2 frozenAt_{};
    // Shared with the previous / next buttons' callbacks, so a button that outlives the column
    // does nothing. A copy of the column starts without one and makes its own.
    struct Token {
        std::shared_ptr<Rolvane*> p;
        Token() = default;
        Token(const Token&) {}
        Token& operator=(const Token&) { return *this; }
    } self_;
};

}  // namespace games::columns
