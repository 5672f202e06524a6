#pragma once

namespace karvon::win {

// The controls' identifiers within their window. None is IDOK or IDCANCEL,
// which the keyboard's Enter and Escape send to the main window.
enum TControlId : int {
    CBoxCrystalsId = 100,
    CBoxBusId,
    SynEditId,
    RefEditId,
    PostEditId,
    FvcoEditId,
    FrefEditId,
    LockTimeEditId,
    FdivEditId,
    NewOscButtonId,
    RadioButtonKarvonId,
    RadioButtonDornaId,
    AboutButtonId,
    IntegerCheckBoxId,
    ImageKarvonId,
    ImageDornaId,
    Label17Id,
    // Captions without an action of their own.
    FirstCaptionId,
    // The dialog's edit and caption; its buttons are IDOK and IDCANCEL.
    NewOscEditId = 300,
    NewOscLabelId,
    // Ctrl+C in the main window.
    CopyCommandId = 400,
};

}  // namespace karvon::win
