#pragma once

#include "app/ProgramWiringApi.h"
#include "chart/core/ChartServices.h"
#include "comm/CommServices.h"
#include "foundation/FoundationServices.h"
#include "frame/CompileDataServices.h"
#include "frame/FrameServices.h"
#include "info/InfoServices.h"
#include "shell/ShellServices.h"
#include "tests/support/TestWiring.h"
#include "views/ViewServices.h"
#include "widgets/WidgetServices.h"

namespace apptest {

// The services tables filled as the program fills them when it starts,
// for as long as the object lives; every table is put back after.
class WiredProgram {
public:
    WiredProgram() { FillProgramServices(); }

private:
    testsupport::KeptTables<FoundationServices, CommServices, WidgetServices, ShellServices, FrameServices,
                            CompileDataServices, ChartServices, ViewServices, InfoServices>
        kept_{GetFoundationServices(),   GetCommServices(),  GetWidgetServices(), GetShellServices(),
              GetFrameServices(),        GetCompileDataServices(), GetChartServices(), GetViewServices(),
              GetInfoServices()};
};

}  // namespace apptest
