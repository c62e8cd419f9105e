#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "persistence/SaveData.h"

namespace ravelmoor::testing {

using Bytes = std::vector<std::uint8_t>;

// Appends pieces of a stream: raw bytes and ASCII text (the text of a string, after its length byte).
class ByteBuilder {
 public:
  ByteBuilder& operator()(std::initializer_list<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  ByteBuilder& operator()(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

// A save stream put together by hand from the format's record layouts, ids numbered as the
// reference formatter numbers them. Its record is GoodSaveData().
inline Bytes GoodSaveBytes() {
  ByteBuilder b;
  // SerializationHeaderRecord: type 0, RootId 1, HeaderId -1, MajorVersion 1, MinorVersion 0.
  b({0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  // BinaryLibrary: type 12, LibraryId 2, LibraryName of 64 bytes.
  b({0x0c, 0x02, 0x00, 0x00, 0x00, 0x40})("Ravelmoor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
  // ClassWithMembersAndTypes: type 5, ObjectId 1, Name "SaveData", MemberCount 24.
  b({0x05, 0x01, 0x00, 0x00, 0x00, 0x08})("SaveData")({0x18, 0x00, 0x00, 0x00});
  // The 24 member names, each a length byte and its text.
  b({0x0e})("policyAccepted")({0x09})("adCounter")({0x08})("currency")({0x0c})("modifyCoupon");
  b({0x08})("gemCount")({0x11})("selectedGameMusic")({0x0c})("highestScore")({0x07})("adTimer");
  b({0x18})("numberOfVehiclesUnlocked")({0x13})("numberOfEnvUnlocked");
  b({0x1b})("numberOfPoliceCarsDestroyed")({0x1b})("numberOfPoliceVansDestroyed");
  b({0x09})("purchased")({0x0f})("carPrimaryColor")({0x11})("carSecondaryColor")({0x08})("achieved");
  b({0x09})("activeAch")({0x08})("selected")({0x0c})("envPurchased")({0x0b})("selectedEnv");
  b({0x09})("firstTime")({0x10})("tutorialComplete")({0x0c})("enviornments")({0x11})("thirdPersonCamera");
  // BinaryTypeEnum per member: Primitive 0 for the 12 scalars, PrimitiveArray 7 for the 8 arrays
  // between them and the last three, 0 0 7 0 at the end.
  b({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 7, 7, 0, 0, 7, 0});
  // PrimitiveTypeEnum per member (arrays give their item type): Boolean 1, Int32 8, Double 6, Single 11.
  b({1, 8, 6, 8, 8, 8, 11, 11, 8, 8, 8, 8, 1, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // LibraryId 2.
  b({0x02, 0x00, 0x00, 0x00});
  // Values. policyAccepted true; adCounter 2; currency 1234.5 (0x40934a0000000000).
  b({0x01})({0x02, 0x00, 0x00, 0x00})({0x00, 0x00, 0x00, 0x00, 0x00, 0x4a, 0x93, 0x40});
  // modifyCoupon 0; gemCount 15; selectedGameMusic 1.
  b({0x00, 0x00, 0x00, 0x00})({0x0f, 0x00, 0x00, 0x00})({0x01, 0x00, 0x00, 0x00});
  // highestScore 61.25f (0x42750000); adTimer 300f (0x43960000).
  b({0x00, 0x00, 0x75, 0x42})({0x00, 0x00, 0x96, 0x43});
  // numberOfVehiclesUnlocked 2; numberOfEnvUnlocked 1; police cars 7; police vans 300.
  b({0x02, 0x00, 0x00, 0x00})({0x01, 0x00, 0x00, 0x00})({0x07, 0x00, 0x00, 0x00})({0x2c, 0x01, 0x00, 0x00});
  // MemberReference (9) to objects 3, 4, 5, 6 for purchased, carPrimaryColor, carSecondaryColor, achieved.
  b({0x09, 0x03, 0x00, 0x00, 0x00})({0x09, 0x04, 0x00, 0x00, 0x00});
  b({0x09, 0x05, 0x00, 0x00, 0x00})({0x09, 0x06, 0x00, 0x00, 0x00});
  // activeAch: ObjectNull (10). selected -> 7, envPurchased -> 8. selectedEnv: ObjectNull.
  b({0x0a})({0x09, 0x07, 0x00, 0x00, 0x00})({0x09, 0x08, 0x00, 0x00, 0x00})({0x0a});
  // firstTime false, tutorialComplete false, enviornments ObjectNull, thirdPersonCamera true.
  b({0x00, 0x00, 0x0a, 0x01});
  // ArraySinglePrimitive (15): object 3, length 3, Boolean: true false true.
  b({0x0f, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01})({0x01, 0x00, 0x01});
  // Object 4, length 3, Int32: 3, -1, 70000.
  b({0x0f, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x08});
  b({0x03, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00});
  // Object 5, length 0, Int32: an empty array is a record, not a null.
  b({0x0f, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08});
  // Object 6, length 1, Boolean: true.
  b({0x0f, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01});
  // Object 7, length 3, Boolean: false true false.
  b({0x0f, 0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00});
  // Object 8, length 2, Boolean: true false.
  b({0x0f, 0x08, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00});
  // MessageEnd (11).
  b({0x0b});
  return b.Take();
}

inline SaveData GoodSaveData() {
  SaveData data;
  data.policyAccepted = true;
  data.adCounter = 2;
  data.currency = 1234.5;
  data.gemCount = 15;
  data.selectedGameMusic = 1;
  data.highestScore = 61.25f;
  data.adTimer = 300;
  data.numberOfVehiclesUnlocked = 2;
  data.numberOfEnvUnlocked = 1;
  data.numberOfPoliceCarsDestroyed = 7;
  data.numberOfPoliceVansDestroyed = 300;
  data.purchased = std::vector<bool>{true, false, true};
  data.carPrimaryColor = std::vector<std::int32_t>{3, -1, 70000};
  data.carSecondaryColor = std::vector<std::int32_t>{};
  data.achieved = std::vector<bool>{true};
  data.selected = std::vector<bool>{false, true, false};
  data.envPurchased = std::vector<bool>{true, false};
  data.thirdPersonCamera = true;
  return data;
}

}  // namespace ravelmoor::testing
