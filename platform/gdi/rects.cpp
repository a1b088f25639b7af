// The rectangle helpers. A rectangle is empty when it has no width or no height.
#include <algorithm>

#include "windows.h"

void SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (r) *r = {left, top, right, bottom};
}

void SetRectEmpty(RECT* r) {
    if (r) *r = {0, 0, 0, 0};
}

void CopyRect(RECT* dst, const RECT* src) {
    if (dst && src) *dst = *src;
}

// Negative amounts shrink the rectangle and may cross its edges: a width of 4 with dx = -3 leaves
// right below left, which IsRectEmpty counts as empty.
void InflateRect(RECT* r, int dx, int dy) {
    if (!r) return;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
}

void OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

// Crossed edges and a null pointer count as empty too.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Built in a local first, so dst may be the same rectangle as a or b. Rectangles that only
    // share an edge give zero width or height and end up empty.
    RECT i{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&i)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = i;
    return TRUE;
}

// An empty rectangle adds nothing to a union.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    // The result is the box around both, so it can include space that neither covers.
    if (!dst || !a || !b) return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

// a less b, when what is left is still a rectangle: b must cover a whole side of a.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // Works on a copy, so dst may be a itself.
    RECT r = *a;
    RECT i;
    if (IsRectEmpty(a)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    // Taking {0, 0, 10, 4} from {0, 0, 10, 10} leaves {0, 4, 10, 10}. A b that cuts only a corner
    // or lies in the middle leaves a whole. If b covers a, top meets bottom and the result is
    // empty.
    if (IntersectRect(&i, a, b)) {
        if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) r.top = i.bottom;
            else if (i.bottom == r.bottom) r.bottom = i.top;
        } else if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left) r.left = i.right;
            else if (i.right == r.right) r.right = i.left;
        }
    }
    if (IsRectEmpty(&r)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL PtInRect(const RECT* r, POINT pt) {
    // The right and bottom edges are outside, so a point on the border of two adjoining rectangles
    // belongs to just one.
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

// Compares coordinates, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
