#include "api.h"

TEST(Exports, EveryNameIsFoundAndTheVersionIsTwo) {
  const Holmird& h = Lib();
  ASSERT_NE(h.handle, nullptr) << dlerror();
  const void* all[] = {reinterpret_cast<void*>(h.getversion),
                       reinterpret_cast<void*>(h.InitialCIO),
                       reinterpret_cast<void*>(h.OpenCIO),
                       reinterpret_cast<void*>(h.CloseCIO),
                       reinterpret_cast<void*>(h.GetRecords),
                       reinterpret_cast<void*>(h.KeySearch),
                       reinterpret_cast<void*>(h.KeyNext),
                       reinterpret_cast<void*>(h.UpdateRecordByKey),
                       reinterpret_cast<void*>(h.GetRecordLength),
                       reinterpret_cast<void*>(h.ReadRecordByKey),
                       reinterpret_cast<void*>(h.DeleteRecordByKey),
                       reinterpret_cast<void*>(h.PackFile),
                       reinterpret_cast<void*>(h.HookImportedFunction),
                       reinterpret_cast<void*>(h.UnHookImportedFunction),
                       reinterpret_cast<void*>(h.GetFirstSection),
                       reinterpret_cast<void*>(h.GetSectionNumber),
                       reinterpret_cast<void*>(h.GetCodeSection_Size)};
  for (const void* p : all) EXPECT_NE(p, nullptr);
  EXPECT_EQ(h.getversion(), 2);
  // Internals stay hidden, the file seam included.
  EXPECT_EQ(dlsym(h.handle, "qx_fileio_fault_plan"), nullptr);
  EXPECT_EQ(dlsym(h.handle, "_ZN7holmird4PackERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"), nullptr);
}
