#include "toolkit/text/wildcard.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstddef>
#include <vector>

#include "toolkit/text/unicode_string.h"

namespace {

constexpr size_t kNone = size_t(-1);

// One match of a pattern against a name. A plain recursive walk would try every way of spreading
// the name over the stars, exponential in their number. Patterns without groups take a walk
// without recursion that only ever moves the last star on. Patterns with groups take the
// recursive walk, which, once it has made enough attempts, records which (pattern position, name
// position) attempts failed and never repeats one: the work stays within the product of the two
// lengths.
class Matcher {
 public:
  Matcher(const char16_t* pattern, const char16_t* name, uint32_t flags)
      : pattern_(pattern), name_(name), flags_(flags) {}

  bool run() {
    const Outcome outcome = greedy();
    return outcome == kWalk ? match(0, 0, flags_) : outcome == kMatch;
  }

 private:
  // Kinds of recorded failure: an attempt with the leading-dot rule off or on, a star's loop.
  enum Record { kAttempt = 0, kAttemptLeadingDot = 1, kStarLoop = 2, kRecords = 3 };
  // Attempts before failures start being recorded: short matches stay free of allocation.
  static constexpr unsigned kRecordAfter = 64;
  // Largest record table, in cells of the two lengths' product.
  static constexpr size_t kMaxCells = size_t(1) << 26;

  char16_t fold(char16_t unit) const {
    return (flags_ & MatchFoldCase) ? char16_t(u_tolower(unit)) : unit;
  }

  bool leadingDot(size_t n, uint32_t flags) const {
    return (flags & MatchLeadingDot) && name_[n] == u'.' &&
           (n == 0 || ((flags & MatchPathName) && name_[n - 1] == u'/'));
  }

  // Units with a meaning of their own in a pattern (a "\\" only while escapes are on).
  static bool isSpecial(char16_t unit) {
    switch (unit) {
      case 0: case u'*': case u'?': case u'[': case u'(': case u')': case u',': case u'|':
        return true;
      default:
        return false;
    }
  }

  bool match(size_t p, size_t n, uint32_t flags);
  // The walk without recursion gives up (kWalk) at a group or alternative or, matching path names,
  // a bracket set; a lone ")" is passed over by both walks.
  enum Outcome { kNoMatch, kMatch, kWalk };
  Outcome greedy() const;
  bool single(size_t& p, size_t n, uint32_t flags) const;
  bool attempt(size_t p, size_t n, uint32_t flags);
  bool starLoop(size_t p, size_t n, uint32_t flags);
  bool trailingStar(size_t n, uint32_t flags) const;
  bool bracket(size_t& p, size_t n, uint32_t flags) const;
  bool group(size_t p, size_t n, uint32_t flags);
  size_t nextAlternative(size_t p);
  size_t pastGroup(size_t p);
  size_t scanNextAlternative(size_t p) const;
  size_t scanPastGroup(size_t p) const;

  void startRecording();
  bool failed(Record kind, size_t p, size_t n) const {
    if (failures_.empty()) return false;
    const size_t bit = (p * (nameLength_ + 1) + n) * kRecords + kind;
    return failures_[bit >> 6] >> (bit & 63) & 1;
  }
  void recordFailure(Record kind, size_t p, size_t n) {
    if (failures_.empty()) return;
    const size_t bit = (p * (nameLength_ + 1) + n) * kRecords + kind;
    failures_[bit >> 6] |= uint64_t(1) << (bit & 63);
  }

  const char16_t* pattern_;
  const char16_t* name_;
  const uint32_t flags_;
  unsigned attempts_ = 0;
  size_t nameLength_ = 0;
  std::vector<uint64_t> failures_;
  // Once recording, the scans of the pattern for the next alternative and for the end of the
  // group, by position (kUnknown until made): they depend on the pattern position only.
  static constexpr uint32_t kUnknown = uint32_t(-2);
  std::vector<uint32_t> nextAlternatives_, pastGroups_;
};

void Matcher::startRecording() {
  const size_t patternLength = size_t(u_strlen(pattern_));
  nameLength_ = size_t(u_strlen(name_));
  const size_t cells = (patternLength + 1) * (nameLength_ + 1);
  if (cells > kMaxCells) return;
  failures_.assign((cells * kRecords + 63) / 64, 0);
  nextAlternatives_.assign(patternLength + 1, kUnknown);
  pastGroups_.assign(patternLength + 1, kUnknown);
}

bool Matcher::attempt(size_t p, size_t n, uint32_t flags) {
  if (++attempts_ == kRecordAfter) startRecording();
  const Record kind = (flags & MatchLeadingDot) ? kAttemptLeadingDot : kAttempt;
  if (failed(kind, p, n)) return false;
  if (match(p, n, flags)) return true;
  recordFailure(kind, p, n);
  return false;
}

bool Matcher::match(size_t p, size_t n, uint32_t flags) {
  for (;;) {
    switch (pattern_[p]) {
      case 0:
        return name_[n] == 0 || ((flags & MatchLeadingDir) && name_[n] == u'/');
      case u'*':
        while (pattern_[p] == u'*') ++p;
        if (leadingDot(n, flags)) return false;
        if (pattern_[p] == 0) return trailingStar(n, flags);
        return starLoop(p, n, flags & ~MatchLeadingDot);
      case u'(':
        return group(p + 1, n, flags);
      case u',':
      case u'|':
        // The alternative being matched is complete: go on after its group.
        p = pastGroup(p + 1);
        continue;
      case u')':
        ++p;
        continue;
      default:
        if (!single(p, n, flags)) return false;
        ++n;
    }
  }
}

// Patterns without groups: when what follows the last star fails, the last star takes one more
// unit of the name, and nothing else is tried again. A match that gives an earlier star more
// units can give them to the last star instead, since the elements between take one unit each
// wherever they stand. (Matching path names, stars stop at "/" but a bracket set may take one,
// so that an earlier star could reach further than the last: such patterns take the walk above.)
// An answer given before a group or such a set is met is exact: every attempt it rests on ended
// before reaching one.
Matcher::Outcome Matcher::greedy() const {
  uint32_t flags = flags_;
  size_t p = 0, n = 0;
  size_t starP = kNone, starN = 0;
  // The unit that must start what follows the last star, when that is a plain unit.
  bool plain = false;
  char16_t first = 0, folded = 0;
  // Moves the last star on to the next name position where what follows it can start; false when
  // the star may not take the unit it stands at (the name's end, or "/" matching path names).
  auto seek = [&](bool advance) {
    for (;; advance = true) {
      if (advance) {
        if (name_[starN] == 0 || ((flags & MatchPathName) && name_[starN] == u'/')) return false;
        ++starN;
      }
      const char16_t unit = name_[starN];
      if (!plain || unit == first || (unit != 0 && fold(unit) == folded)) return true;
    }
  };
  for (;;) {
    const char16_t unit = pattern_[p];
    if (unit == u'*') {
      while (pattern_[p] == u'*') ++p;
      if (leadingDot(n, flags)) return kNoMatch;
      if (pattern_[p] == 0) return trailingStar(n, flags) ? kMatch : kNoMatch;
      flags &= ~MatchLeadingDot;
      starP = p;
      starN = n;
      first = pattern_[p];
      plain = !isSpecial(first) && !(first == u'\\' && !(flags & MatchNoEscape));
      folded = fold(first);
      if (!seek(false)) return kNoMatch;
      n = starN;
      continue;
    }
    if (unit == u')') {
      ++p;
      continue;
    }
    if (unit == u'(' || unit == u',' || unit == u'|' || (unit == u'[' && (flags & MatchPathName)))
      return kWalk;
    if (unit == 0) {
      if (name_[n] == 0 || ((flags & MatchLeadingDir) && name_[n] == u'/')) return kMatch;
    } else if (single(p, n, flags)) {
      ++n;
      continue;
    }
    // Give the last star more of the name.
    if (starP == kNone || !seek(true)) return kNoMatch;
    p = starP;
    n = starN;
  }
}

// One pattern element that takes exactly one unit of the name: "?", a bracket set, an escaped or
// a plain unit. On success p is past the element.
bool Matcher::single(size_t& p, size_t n, uint32_t flags) const {
  char16_t unit = pattern_[p];
  if (unit == u'?') {
    if (name_[n] == 0 || ((flags & MatchPathName) && name_[n] == u'/') || leadingDot(n, flags))
      return false;
    ++p;
    return true;
  }
  if (unit == u'[') return bracket(p, n, flags);
  if (unit == u'\\' && !(flags & MatchNoEscape) && pattern_[p + 1] != 0) unit = pattern_[++p];
  if (name_[n] == 0 || (unit != name_[n] && fold(unit) != fold(name_[n]))) return false;
  ++p;
  return true;
}

// The pattern ended in stars: the rest of the name fits unless, matching path names, it crosses a
// "/" (which a leading-directory match allows).
bool Matcher::trailingStar(size_t n, uint32_t flags) const {
  if (!(flags & MatchPathName) || (flags & MatchLeadingDir)) return true;
  for (; name_[n]; ++n) {
    if (name_[n] == u'/') return false;
  }
  return true;
}

// The rest of the pattern, from p, at each name position from n on; stops after the end of the
// name and, matching path names, after the first "/".
bool Matcher::starLoop(size_t p, size_t n, uint32_t flags) {
  const size_t start = n;
  // When the rest begins with a plain unit, only positions holding that unit can match: the
  // others are passed over without an attempt.
  const char16_t next = pattern_[p];
  const bool plain = !isSpecial(next) && !(next == u'\\' && !(flags & MatchNoEscape));
  const char16_t first = fold(next);
  for (;; ++n) {
    if (failed(kStarLoop, p, n)) break;
    const char16_t unit = name_[n];
    if ((!plain || unit == next || fold(unit) == first) && attempt(p, n, flags)) return true;
    if (unit == 0 || ((flags & MatchPathName) && unit == u'/')) break;
  }
  for (size_t i = start; i <= n; ++i) recordFailure(kStarLoop, p, i);
  return false;
}

// A bracket set at p against the name's unit at n; on success p is past its "]".
bool Matcher::bracket(size_t& p, size_t n, uint32_t flags) const {
  if (name_[n] == 0 || leadingDot(n, flags)) return false;
  const bool escapes = !(flags & MatchNoEscape);
  ++p;
  const bool negated = pattern_[p] == u'!' || pattern_[p] == u'^';
  if (negated) ++p;
  const char16_t unit = fold(name_[n]);
  for (;;) {
    char16_t low = pattern_[p];
    if (low == 0) return false;
    ++p;
    if (low == u']') return negated;
    if (low == u'\\' && escapes) {
      low = pattern_[p];
      if (low == 0) return false;
      ++p;
    }
    if ((flags & MatchPathName) && pattern_[p] == u'/') return false;
    char16_t high = low;
    if (pattern_[p] == u'-' && pattern_[p + 1] != u']' && pattern_[p + 1] != 0) {
      high = pattern_[p + 1];
      p += 2;
      if (high == u'\\' && escapes) {
        high = pattern_[p];
        if (high == 0) return false;
        ++p;
      }
    }
    if (fold(low) <= unit && unit <= fold(high)) break;
  }
  // The unit belongs to the set: pass over the rest of it.
  for (;;) {
    const char16_t rest = pattern_[p];
    if (rest == 0) return false;
    ++p;
    if (rest == u']') return !negated;
    if (rest == u'\\' && escapes) {
      if (pattern_[p] == 0) return false;
      ++p;
    }
  }
}

// Alternatives of a group, from just inside it: each is matched together with the rest of the
// pattern.
bool Matcher::group(size_t p, size_t n, uint32_t flags) {
  for (;;) {
    if (attempt(p, n, flags)) return true;
    p = nextAlternative(p);
    if (p == kNone) return false;
  }
}

size_t Matcher::nextAlternative(size_t p) {
  if (nextAlternatives_.empty()) return scanNextAlternative(p);
  if (nextAlternatives_[p] == kUnknown) nextAlternatives_[p] = uint32_t(scanNextAlternative(p));
  return nextAlternatives_[p] == uint32_t(kNone) ? kNone : nextAlternatives_[p];
}

size_t Matcher::pastGroup(size_t p) {
  if (pastGroups_.empty()) return scanPastGroup(p);
  if (pastGroups_[p] == kUnknown) pastGroups_[p] = uint32_t(scanPastGroup(p));
  return pastGroups_[p];
}

// Just past the next "," or "|" of the group; none when its ")" or the pattern's end comes first.
size_t Matcher::scanNextAlternative(size_t p) const {
  unsigned depth = 0;
  for (;; ++p) {
    const char16_t unit = pattern_[p];
    if (unit == 0) return kNone;
    if (unit == u'\\') {
      if (pattern_[++p] == 0) return kNone;
    } else if (unit == u'(') {
      ++depth;
    } else if (unit == u')') {
      if (depth == 0) return kNone;
      --depth;
    } else if ((unit == u',' || unit == u'|') && depth == 0) {
      return p + 1;
    }
  }
}

// Just past the ")" that closes the group the position lies in, or the pattern's end.
size_t Matcher::scanPastGroup(size_t p) const {
  unsigned depth = 0;
  for (;; ++p) {
    const char16_t unit = pattern_[p];
    if (unit == 0) return p;
    if (unit == u'\\') {
      if (pattern_[++p] == 0) return p;
    } else if (unit == u'(') {
      ++depth;
    } else if (unit == u')') {
      if (depth == 0) return p + 1;
      --depth;
    }
  }
}

}  // namespace

bool fxwildmatch(const char16_t* pattern, const char16_t* name, uint32_t flags) {
  if (!pattern || !name) return false;
  return Matcher(pattern, name, flags).run();
}

bool fxwildmatchlist(const FXUnicodeString& patterns, const FXUnicodeString& name,
                     uint32_t flags) {
  const char16_t* list = patterns.text();
  const char16_t* text = name.text();
  if (!list || !text) return false;
  size_t p = 0;
  for (;;) {
    if (fxwildmatch(list + p, text, flags)) return true;
    // On to the next pattern of the list.
    unsigned depth = 0;
    for (;; ++p) {
      const char16_t unit = list[p];
      if (unit == 0) return false;
      if (unit == u'\\') {
        if (list[++p] == 0) return false;
      } else if (unit == u'(') {
        ++depth;
      } else if (unit == u')') {
        if (depth == 0) return false;
        --depth;
      } else if ((unit == u',' || unit == u'|') && depth == 0) {
        ++p;
        break;
      }
    }
  }
}
