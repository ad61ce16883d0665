#pragma once

#include <map>

namespace thimbra {

// A table from T1 to an inner table from T2 to T3.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    // The inner table for `key`, inserted empty when absent (as std::map::operator[] does).
    using std::map<T1, std::map<T2, T3>>::operator[];

    // Never inserts an inner table.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto inner = this->find(key1);
        return inner != this->end() && inner->second.count(key2) != 0;
    }
};

}  // namespace thimbra
