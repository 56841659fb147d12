// The texts a failure records for the host to read with ORV_GetLastError.
//
// As a rule an operation that fails records its own name followed by " Excpt" ("SetTool
// Excpt", "IPLResize Excpt"); ORV_EXCPT(SetTool) writes that text. Hosts know a few texts that
// depart from the rule, and those are written exactly as they know them in kDepartingTexts,
// each with the export (or engine routine) that records it; TextOf(DepartingText::...) reads
// one. tests/engine/failure_texts_test.cpp makes every built export of the table record its
// text.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The rule's text for the operation `name`, as a string literal.
#define ORV_EXCPT(name) #name " Excpt"

namespace orv {

enum class DepartingText {
    IPLImageProcess,
    IPLFlipVertical,
    MakeThumbnail,
    ToClipboardRect,
    FromClipboard,
    FromClipboardInto,
    DeleteRandArrayBtye,
    GetRGBA32LayerCompressed,
    SaveUndoBuffer,
    SaveUndoNoEntry,
};

struct DepartingTextEntry {
    DepartingText which;
    std::string_view recordedBy;  // an export, or an engine routine (no ORV_ prefix)
    const char* text;
};

inline constexpr std::array<DepartingTextEntry, 10> kDepartingTexts = {{
    {DepartingText::IPLImageProcess, "ORV_IPLImageProcess", "IPLImageProc Excpt"},
    {DepartingText::IPLFlipVertical, "ORV_IPLFlipVertical", "IPLVlipVertical Excpt"},
    {DepartingText::MakeThumbnail, "ORV_MakeThumbnail", "MakeThumbnails Excpt"},
    {DepartingText::ToClipboardRect, "ORV_ToClipboardRect", "ToClipBoardRect Excpt"},
    {DepartingText::FromClipboard, "ORV_FromClipboard", "FromClipBoard Excpt"},
    {DepartingText::FromClipboardInto, "ORV_FromClipboardInto", "FromClipBoardInto Excpt"},
    // The routine that releases a random table; a release cannot fail here, so nothing
    // records it yet.
    {DepartingText::DeleteRandArrayBtye, "DeleteRandArrayBtye", "DeleteRandArrayBtye Excpt"},
    // The text of ORV_GetRGBA32Layer, recorded by the compressed variant as well.
    {DepartingText::GetRGBA32LayerCompressed, "ORV_GetRGBA32LayerCompressed", "GetRGBA32Layer Excpt"},
    {DepartingText::SaveUndoBuffer, "ORV_SaveUndoBuffer", "SaveUndoBuf Excpt"},
    // Not a failure caught but the one plain text of undo: no entry could be made.
    {DepartingText::SaveUndoNoEntry, "ORV_SaveUndoBuffer", "SaveUndo no rgba"},
}};

constexpr const char* TextOf(DepartingText which) { return kDepartingTexts[static_cast<std::size_t>(which)].text; }

// The table is in the enumeration's order, so TextOf reads an entry by its position.
consteval bool DepartingTextsInOrder() {
    for (std::size_t i = 0; i < kDepartingTexts.size(); ++i)
        if (static_cast<std::size_t>(kDepartingTexts[i].which) != i) return false;
    return true;
}
static_assert(DepartingTextsInOrder());

}  // namespace orv
