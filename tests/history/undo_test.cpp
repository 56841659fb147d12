/*
 * Checks the undo history by painting layers, saving, stepping back and forth, and comparing
 * pixels, mask values and the memory count. The engine holds a back buffer with the last saved
 * state; a save records the part of it inside DirtyRect as an entry, then brings the buffer up to
 * date. Undo therefore returns to the previous save, not to the previous paint call. Tests that
 * need entries call Prepare first, and a test that writes pixels straight into the state has to
 * mark DirtyRect itself.
 */
#include "history/undo.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

class UndoHistory : public EngineTest {
  protected:
    void Prepare(int w, int h, int levels, int mb) {
        MakeImage(w, h);
        ORV_SetUndoLevels(levels);
        ORV_SetUndoMB(mb);
    }
    // Both corners are inclusive: Mark(0, 0, 99, 99) covers 100 x 100 pixels.
    void Mark(int x0, int y0, int x1, int y1) { state().undo.DirtyRect = Rect{x0, y0, x1, y1}; }
};

TEST_F(UndoHistory, NoLevelsMeansNoEntry) {
    MakeImage(4, 4);
    ORV_SaveUndoBuffer();
    EXPECT_STREQ(ORV_GetLastError(), "SaveUndo no rgba");
    EXPECT_EQ(ORV_CanUndo(), 0);
}

TEST_F(UndoHistory, LevelsAndBudgetSetters) {
    ORV_CreateImage(nullptr, 4, 4, 8, 0);
    EXPECT_EQ(ORV_SetUndoLevels(600), 500);
    EXPECT_EQ(ORV_SetUndoLevels(3), 3);
    // The setter takes megabytes and returns kilobytes: 64 * 1024 = 65536.
    EXPECT_EQ(ORV_SetUndoMB(64), 65536);
    EXPECT_EQ(ORV_GetTotalUndoMemory(), 64);
    EXPECT_EQ(state().undo.UndoAutoLimit, 0);
    // 3000000 * 1024 = 3072000000 would not fit in 32 signed bits.
    EXPECT_EQ(ORV_SetUndoMB(3000000), INT32_MAX) << "capped, not wrapped";
    // Zero selects the automatic budget, so the result depends on the machine and only a lower
    // bound can be checked.
    const int autoKB = ORV_SetUndoMB(0);
    EXPECT_EQ(state().undo.UndoAutoLimit, 1);
    EXPECT_GT(autoKB, 1024) << "a machine that runs the tests has more than 1.3 MB free";
}

TEST_F(UndoHistory, MemoryAccountingOfOneSave) {
    Prepare(1000, 1000, 10, 64);
    Mark(0, 0, 99, 99);
    ORV_SaveUndoBuffer();
    // A pixel costs 8 bytes for its four 16-bit channels and 2 for the mask. The back buffer takes
    // 10000000 / 1024 = 9765 KB; the 100 x 100 entry adds 80000 / 1024 = 78 and 20000 / 1024 = 19,
    // each rounded down.
    EXPECT_EQ(state().undo.UndoMemoryKB, 9765 + 78 + 19);
    EXPECT_EQ(ORV_GetCurrentUndoMemory(), 9);
    // The reset rectangle is inverted, with X0 at the last column and X1 at 0, so it covers
    // nothing.
    EXPECT_EQ(state().undo.DirtyRect.X0, 999) << "reset after the save";
    EXPECT_EQ(state().undo.DirtyRect.X1, 0);
}

TEST_F(UndoHistory, AOnePixelWideRectangleTakesTheWholeImage) {
    Prepare(20, 10, 5, 16);
    Mark(3, 2, 3, 8);
    ORV_SaveUndoBuffer();
    const Rect& r = state().undo.UndoTable[0].Area;
    EXPECT_EQ(r.X0, 0);
    EXPECT_EQ(r.X1, 19);
    EXPECT_EQ(r.Y1, 9);
}

TEST_F(UndoHistory, UndoThenRedoRestoresLayerAndMaskBitForBit) {
    Prepare(16, 12, 10, 16);
    ORV_Clear(10, 20, 30, 255);
    ORV_SaveUndoBuffer();
    const auto before = Pixels64(1);
    const auto maskBefore = Mask();
    // A change inside a rectangle, to the pixels and to the mask.
    for (int y = 2; y <= 6; ++y)
        for (int x = 3; x <= 9; ++x) {
            // Four values per pixel but one mask value: x = 3, y = 2 changes Pixels[140] to 3002
            // and MaskPlane[35] to 5.
            state().layers.Layers[1].Pixels[static_cast<std::size_t>((y * 16 + x) * 4)] =
                static_cast<std::uint16_t>(x * 1000 + y);
            state().mask.MaskPlane[static_cast<std::size_t>(y * 16 + x)] = static_cast<std::uint16_t>(x + y);
        }
    const auto after = Pixels64(1);
    const auto maskAfter = Mask();
    Mark(3, 2, 9, 6);
    ORV_SaveUndoBuffer();
    // Slot 0 is the newest entry; a whole-image entry would end at column 15.
    EXPECT_EQ(state().undo.UndoTable[0].Area.X1, 9);
    ORV_Undo();
    EXPECT_EQ(Pixels64(1), before);
    EXPECT_EQ(Mask(), maskBefore);
    EXPECT_EQ(ORV_CanRedo(), 1);
    ORV_Redo();
    EXPECT_EQ(Pixels64(1), after);
    EXPECT_EQ(Mask(), maskAfter);
    // The first undo takes back the marked rectangle, the second the Clear before it.
    ORV_Undo();
    ORV_Undo();
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1) << "back to the transparent layer";
    ORV_Redo();
    ORV_Redo();
    EXPECT_EQ(Pixels64(1), after);
}

TEST_F(UndoHistory, ASaveAfterUndoDropsTheRedoPart) {
    Prepare(8, 8, 10, 16);
    ORV_Clear(1, 1, 1, 255);
    ORV_SaveUndoBuffer();
    ORV_Clear(2, 2, 2, 255);
    ORV_SaveUndoBuffer();
    ORV_Undo();
    // Taken while the undone entry is still counted, so an entry dropped without being subtracted
    // would show as a higher figure below.
    const int kb = state().undo.UndoMemoryKB;
    ORV_Clear(3, 3, 3, 255);
    ORV_SaveUndoBuffer();
    EXPECT_EQ(ORV_CanRedo(), 0);
    EXPECT_EQ(state().undo.UndoMemoryKB, kb) << "one entry dropped, one added, both whole-image";
    ORV_Undo();
    EXPECT_EQ(ORV_GetRed64(0, 0), 1 << 8);
}

TEST_F(UndoHistory, TheOldestEntryGoesWhenTheLevelsAreFull) {
    Prepare(4, 4, 3, 16);
    for (int v = 1; v <= 4; ++v) {
        ORV_Clear(v, 0, 0, 255);
        ORV_SaveUndoBuffer();
    }
    int undos = 0;
    while (ORV_CanUndo() != 0) {
        ORV_Undo();
        ++undos;
    }
    // Four saves into three levels lose the step from transparent to 1, so undoing runs 4, 3, 2, 1
    // and stops there.
    EXPECT_EQ(undos, 3);
    EXPECT_EQ(ORV_GetRed64(0, 0), 1 << 8) << "the state before the fourth save's predecessor";
    // With nothing left to undo, a further call must change nothing.
    ORV_Undo();
    EXPECT_EQ(ORV_GetRed64(0, 0), 1 << 8);
}

TEST_F(UndoHistory, TheBudgetEvictsOldEntries) {
    // 64 x 64 whole-image entries cost 40 KB each; the back buffer 40 KB.
    Prepare(64, 64, 50, 1);
    for (int v = 0; v < 30; ++v) {
        ORV_Clear(v, 0, 0, 255);
        ORV_SaveUndoBuffer();
        ASSERT_LT(state().undo.UndoMemoryKB, 1024);
    }
    int undos = 0;
    while (ORV_CanUndo() != 0) {
        ORV_Undo();
        ++undos;
    }
    // (1024 - 40 - 1) / 40 = 24 entries, 1000 KB with the back buffer; a 25th would make 1040 KB
    // and break the budget.
    EXPECT_EQ(undos, (1024 - 40 - 1) / 40);
    EXPECT_EQ(state().undo.UndoMemoryKB, 40 + undos * 40) << "evicted entries are no longer counted";
}

TEST_F(UndoHistory, UndoSwitchesToTheEntrysLayer) {
    Prepare(4, 4, 10, 16);
    ORV_CreateLayer(3, 4, 4);
    ORV_CreateLayer(5, 4, 4);
    ORV_SetLayer(3);
    ORV_Clear(9, 9, 9, 255);
    ORV_SaveUndoBuffer();
    ORV_SetLayer(5);
    ORV_Undo();
    EXPECT_EQ(ORV_GetLayerNum(), 3);
    EXPECT_EQ(ORV_GetColorAtLayer(0, 0, 3), -1);
}

TEST_F(UndoHistory, AnEntryWhoseLayerIsGoneIsNotApplied) {
    Prepare(4, 4, 10, 16);
    ORV_CreateLayer(3, 4, 4);
    ORV_SetLayer(3);
    ORV_SaveUndoBuffer();
    ORV_DeleteLayer(3);
    ORV_SetLayer(1);
    ORV_Undo();
    EXPECT_EQ(ORV_GetLayerNum(), 1);
    // The entry is neither applied nor used up.
    EXPECT_EQ(ORV_CanUndo(), 1);
}

TEST_F(UndoHistory, ClearUndoEmptiesTheHistory) {
    Prepare(4, 4, 10, 16);
    ORV_SaveUndoBuffer();
    EXPECT_EQ(ORV_CanUndo(), 1);
    ORV_ClearUndo();
    EXPECT_EQ(ORV_CanUndo(), 0);
    EXPECT_EQ(ORV_CanRedo(), 0);
    EXPECT_EQ(state().undo.UndoMemoryKB, 0);
}

TEST_F(UndoHistory, AChangeWithoutASaveStaysOutOfTheBackBuffer) {
    Prepare(4, 4, 10, 16);
    ORV_Clear(5, 5, 5, 255);  // not saved
    ORV_Clear(6, 6, 6, 255);
    ORV_SaveUndoBuffer();
    ORV_Undo();
    EXPECT_EQ(ORV_GetColorAtSurface(0, 0), -1) << "undone to the snapshot before both changes";
}

TEST_F(UndoHistory, AFailedAllocationEvictsButRecordsNoEntry) {
    Prepare(8, 8, 4, 16);
    ORV_SaveUndoBuffer();
    // Armed after the first save, so that only the second one meets the failure.
    kit::FailAllocationAfter(1);
    ORV_SaveUndoBuffer();
    EXPECT_EQ(ORV_CanUndo(), 1) << "the next lower slot took the entry";
    kit::FailAllocationAfter(0);
}

}  // namespace
}  // namespace orv::test
