#pragma once
// The next corners of each walker's way, found again only when its corridor
// changed: it stepped onto another polygon, was sent on a new path, had its
// path shortened, or its end moved. Between those the corners ahead stay
// where they are, which is the whole point: finding them walks the corridor
// polygon by polygon, and a walker in the open keeps the same ones for
// metres. A walker pushed off the line it was following (by another body,
// by sidestepping) finds them again too, since from where it now stands the
// first corner may no longer be in sight.
// Only the navigation code includes this header.
#include <DetourCrowd.h>

#include <cstdint>
#include <vector>

namespace lc {

class CrowdCorners {
public:
    explicit CrowdCorners(int capacity);

    // Finds the corners of the agent in `slot` now and remembers the
    // corridor they were found for.
    void Find(int slot, dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter);
    // Finds them only when the corridor changed since they were found, or
    // the agent strayed from the line to its first corner; true when it did.
    bool Refresh(int slot, dtCrowdAgent& ag, dtNavMeshQuery& query, const dtQueryFilter& filter);
    // The next Refresh finds them whatever the corridor looks like (after a
    // change that keeps the corridor's ends, such as a shortcut through its
    // middle).
    void Forget(int slot) { seen_[static_cast<std::size_t>(slot)].known = false; }

    // Corner searches so far, for tests and benchmarks.
    std::int64_t searches() const { return searches_; }

private:
    // What the corners were found for.
    struct Seen {
        bool known = false;
        dtPolyRef first = 0, last = 0;
        int count = 0;
        float target[3] = {0, 0, 0};
        float from[3] = {0, 0, 0};  // where the agent stood
    };
    bool Stale(const Seen& seen, const dtCrowdAgent& ag) const;

    std::vector<Seen> seen_;
    std::int64_t searches_ = 0;
};

}  // namespace lc
