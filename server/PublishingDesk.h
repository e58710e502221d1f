#pragma once
// The sample quote server's stand-in of the information service's review
// desk: it keeps the items publishers submit in this session, beside two
// of its own (one reviewed, one returned with its reason), and answers
// what the terminal's publishing dialog asks of it: the publish (a
// confirmation), the void, the index lists of the columns named by the
// path definitions of "资讯类别", an item's content and each attachment.
// Every item is filed under the desk's one department. Requests of other
// providers are not the desk's.

#include <map>
#include <string>
#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/WinTypes.h"

class PacketReader;

class PublishingDesk {
public:
    // The department the desk files items under, and the publisher its own
    // items name.
    static constexpr DWORD kDepartment = 8;
    static constexpr DWORD kPublisher = 1001;

    PublishingDesk();

    // Whether the request is one the desk answers.
    static bool Takes(const PacketReader& request);
    // The answer to the request; empty for none.
    std::string Answer(const PacketReader& request);

private:
    struct Item {
        InfoIndexRecord record;
        std::string body;
        // Stamp to bytes.
        std::map<DWORD, std::string> attachments;
    };

    std::string Publish(const PacketReader& request);
    void Void(const PacketReader& request);
    std::string Index(const PacketReader& request, LONG service) const;
    std::string Content(const PacketReader& request) const;
    std::string Attachment(const PacketReader& request) const;
    // The item the request's path names (its file "item<number>_…").
    const Item* ItemOfPath(const PacketReader& request, std::string* rest) const;
    void File(Item item, LONG service, const std::string& title);

    std::vector<Item> items_;
};
