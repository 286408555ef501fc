#pragma once
// Description of one mission for the menus and the game: its id (0 is free
// flight, 1..50 the missions; also the star key), texts and the gold paid for
// each of its three objectives.
#include "engine/core/Component.h"

#include <string>

namespace wh {

class MissionInfo : public Component {
 public:
  int _id = 0;
  std::string _image;  ///< content-relative picture for the card and the screen
  std::string _title;  ///< also the mission's analytics label
  std::string _objective1, _objective2, _objective3;
  std::string _description;
  int _objective1Prize = 0, _objective2Prize = 0, _objective3Prize = 0;  ///< gold
};

}  // namespace wh
