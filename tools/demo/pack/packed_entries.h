#pragma once
// The container entries the packer has made so far, in the order they are packed.
#include <string>
#include <vector>

#include "demo_sources.h"
#include "support/container_writer.h"

namespace yeb::demo {

struct PackedEntries {
    std::vector<test::ContainerEntrySpec> entries;
    void add(std::string name, test::Bytes data) { entries.emplace_back(std::move(name), std::move(data)); }
};

// Packs every record of file as an entry of its own, numbered from 0 with extension: the record is declared
// under kind by its name, its Plan takes the kind's identifier and the name, fill(record, plan) sets the rest
// and write(plan) gives the entry's bytes.
template <typename Plan, typename Fill, typename Write>
void packNumbered(DemoSources& sources, PackedEntries& out, const std::string& file, const std::string& kind,
                  const std::string& extension, Fill fill, Write write) {
    int index = 0;
    for (const Json& record : sources.document(file)) {
        const auto name = required<std::string>(record, "name");
        sources.declare(kind, name, file);
        Plan plan;
        plan.id = recordId(kind, name);
        plan.name = utf16(name);
        fill(record, plan);
        out.add(std::to_string(index++) + extension, write(plan));
    }
}

}  // namespace yeb::demo
