#pragma once
// One entry of a line tool's properties request: what the entry is, the
// item and its length in bytes. A request is a list of pointers to
// entries ended by a null pointer; the view shows the tool's property
// pages from it.

enum LinePropertyKind {
    kLinePropertyObject = 1,      // the figure to repaint
    kLinePropertyPen = 2,         // the tool's LOGPEN, 16 bytes
    kLinePropertyKey = 3,         // the tool's style key, a CString
    kLinePropertyPercents = 4,    // twelve doubles
    kLinePropertyStyle = 16,      // the style flags, 4 bytes
    kLinePropertyTool = 32,       // the line tool
    kLinePropertyText = 48,       // the text tool's 256 bytes
};

struct LinePropertyRecord {
    int kind;
    void* data;
    int length;
};
