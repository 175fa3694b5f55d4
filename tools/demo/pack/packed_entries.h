#pragma once
// The container entries the packer has made so far, in the order they are packed.
#include <string>
#include <vector>

#include "support/container_writer.h"

namespace yeb::demo {

struct PackedEntries {
    std::vector<test::ContainerEntrySpec> entries;
    void add(std::string name, test::Bytes data) { entries.emplace_back(std::move(name), std::move(data)); }
};

}  // namespace yeb::demo
