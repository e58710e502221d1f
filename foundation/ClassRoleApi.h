#pragma once
// Class roles: the classes of the layers above that a lower layer makes or
// tells apart (a view it routes keys to, a dialog it opens, a window it
// embeds). Each class registers its role with one line in its source,
// beside IMPLEMENT_DYNCREATE:
//
//   REGISTER_CLASS_ROLE(CViewCutPage, ClassRole::kPageView);
//
// and the lower layer asks for the role, never for the class's name. A role
// no linked class plays has no class: what needs it does nothing. A test
// double registers under a class name of its own (KindRegistry.h).

#include <vector>

#include "foundation/KindRegistry.h"
#include "platform/base/WinTypes.h"

class CObject;
struct CRuntimeClass;

enum class ClassRole {
    // Page views and panes told apart.
    kBaseView,
    kPageView,
    kMenuPageView,
    kReportView,
    kQuoteView,
    kCompareView,
    kDetailView,
    kFinanceGraphView,
    kTabManagerView,
    kSplitView,
    kSplitClientView,
    kInfoView,
    kInfoIndexView,
    kInfoSplitView,
    kSearchIndexView,
    kSearchContentView,
    kBrowserPane,
    kBrowserTabs,
    kHtmlView,
    kRichTextPane,
    kRightView,
    kPageFrame,
    // Windows made inside others.
    kGridControl,
    kRightTabStrip,
    kToolBarTabStrip,
    kQuoteTable,
    kDetailTable,
    kAnalysisTable,
    kSelectionGrid,
    kAnalysisGrid,
    kIntensityReport,
    kPhaseReport,
    kBlockReport,
    kTechSortResult,
    kWebPageWindow,
    kKLineFigure,
    // Dialogs and threads opened by the layers below.
    kFieldChooser,
    kColumnFormat,
    kBlockManager,
    kBlockCategoryPicker,
    kBrokerList,
    kMoveCost,
    kStockToHkComparison,
    kScreenCapture,
    kExRights,
    kExportDialog,
    kMassData,
    kIntervalStatistics,
    kDataEditor,
    kUpdateCheckThread,
    kUserGrade,
    kInfoReservation,
    kTickerAppearance,
    kCount
};

struct ClassRoleKind {
    LPCTSTR className = nullptr;
    ClassRole role = ClassRole::kBaseView;
    // Kept with the role, so a question by role looks up no name.
    CRuntimeClass* runtimeClass = nullptr;
};

using ClassRoles = KindRegistry<ClassRoleKind>;

#define REGISTER_CLASS_ROLE(class_name, class_role) \
    static const ClassRoles::Registration js_class_role_##class_name( \
        ClassRoleKind{.className = #class_name, .role = class_role, .runtimeClass = RUNTIME_CLASS(class_name)})

// The name of the class playing the role; null when none.
LPCTSTR ClassNameOfRole(ClassRole role);
// Its run-time class; null when none.
CRuntimeClass* ClassOfRole(ClassRole role);
// A new object of the class; null when none plays the role.
CObject* CreateObjectOfRole(ClassRole role);
// Whether the object is of the role's class or one derived from it.
bool IsOfRole(const CObject* object, ClassRole role);
// The roles no class plays, for the start-up report.
std::vector<ClassRole> RolesWithoutClass();
