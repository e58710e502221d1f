#pragma once
// The sample quote server's stand-in of the consulting service, which in
// the field sits behind the quote servers: it answers the 0x0C0A text
// requests of the functions the terminal's column dialog and grade wizard
// ask for with small tables of its own, each led by "2003" and its
// length, keyed to the asking window: the user's columns (20054), the
// columns open to reservation (20105), the grades with their fees (20012)
// and columns (20037), the user (20056, the grades open to him separated
// by "|"), and the receipts of a reservation (20100), an
// opinion (20098), a grade application (20030) and an index value
// (20111). Any other function gets an error table. Of the action texts
// it answers those the publishing dialog asks for (the columns, the
// departments and the grades); other actions and requests that do not
// hold their packet get nothing.

#include <string>

class PacketReader;

class ConsultingStandIn {
public:
    static std::string Answer(const PacketReader& request);
};
