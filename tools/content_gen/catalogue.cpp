/*
 * Holds the table of themes and their items from which the content is generated, and hands it out
 * as one shared read-only list. The table is plain data: colours, patterns and emoji codes steer
 * the painters, while the names double as file and record names. ContentGenerator::themes() walks
 * the list from front to back, so its order is also the order of the theme paths in the
 * GameManager record and of the theme rows on the contact sheet. The list is built on first use
 * and stays unchanged afterwards.
 */
#include "catalogue.hpp"

namespace kiblo::gen {

namespace {

using P = Pattern;

// The braces fill ThemeSpec by position: name, category, primary, secondary and accent colour,
// first and second pattern, icon emoji, items. Swapping two colours or the two patterns still
// compiles, so check the order by eye. Primary and first pattern belong to egg 1, secondary and
// second pattern to egg 2. Food, for instance, gets one egg in 0xFF8A3D with dots and a ribbon in
// 0xE8455F, and another in a lightened 0xFFD23F with a zigzag. A picture made of several code
// points joins them with hyphens, as the black cat does in 1f408-200d-2b1b.
std::vector<ThemeSpec> make_catalogue() {
  // An item's name must be unique across all themes and must differ from each theme name, or
  // ContentGenerator::themes() throws. The comparison is exact, so Butterfly in Bugs and Butterfly
  // pop in Pop_It can coexist. The name also becomes the stem of the picture, the record and the
  // voice clip, as in _ItemsSO/Food/Pizza.png, so it has to be usable as a file name. Where the
  // emoji is empty, PopItPainter receives the item's name instead, which makes the Pop_It names
  // keys for that painter: renaming one means checking the painter too.
  return {
      {"Food", 1, 0xFF8A3D, 0xFFD23F, 0xE8455F, P::Dots, P::Zigzag, "1f355",
       {{"Pizza", "1f355"}, {"Burger", "1f354"}, {"Hot dog", "1f32d"}, {"Fries", "1f35f"}, {"Taco", "1f32e"},
        {"Sandwich", "1f96a"}, {"Pancakes", "1f95e"}, {"Spaghetti", "1f35d"}, {"Sushi", "1f363"},
        {"Rice ball", "1f359"}, {"Cheese", "1f9c0"}, {"Bread", "1f35e"}, {"Pretzel", "1f968"}}},
      {"Animal", 0, 0xF9A825, 0x8BC34A, 0x8D5524, P::Stripes, P::Dots, "1f981",
       {{"Lion", "1f981"}, {"Elephant", "1f418"}, {"Giraffe", "1f992"}, {"Zebra", "1f993"}, {"Monkey", "1f412"},
        {"Panda", "1f43c"}, {"Koala", "1f428"}, {"Hippo", "1f99b"}, {"Kangaroo", "1f998"}, {"Bear", "1f43b"},
        {"Fox", "1f98a"}, {"Camel", "1f42b"}, {"Rhino", "1f98f"}, {"Sloth", "1f9a5"}}},
      {"Car", 2, 0xE53935, 0x1E88E5, 0xFFEB3B, P::Zigzag, P::Stars, "1f697",
       {{"Red car", "1f697"}, {"Taxi", "1f695"}, {"Bus", "1f68c"}, {"Fire truck", "1f692"}, {"Police car", "1f693"},
        {"Ambulance", "1f691"}, {"Race car", "1f3ce"}, {"Truck", "1f69a"}, {"Pickup truck", "1f6fb"},
        {"Van", "1f690"}, {"Motorcycle", "1f3cd"}, {"Scooter", "1f6f5"}, {"Bicycle", "1f6b2"},
        {"Train", "1f682"}}},
      {"Pop_It", 2, 0xAB47BC, 0x26C6DA, 0xFFEE58, P::Dots, P::Hearts, "",
       {{"Heart pop", ""}, {"Star pop", ""}, {"Circle pop", ""}, {"Square pop", ""}, {"Triangle pop", ""},
        {"Hexagon pop", ""}, {"Flower pop", ""}, {"Cloud pop", ""}, {"Cat pop", ""}, {"Diamond pop", ""},
        {"Butterfly pop", ""}, {"Paw pop", ""}}},
      {"Dinosaur", 0, 0x66BB6A, 0xFFA726, 0x6D4C41, P::Zigzag, P::Dots, "1f996",
       {{"T-rex", "1f996"}, {"Long neck", "1f995"}, {"Dragon", "1f409"}, {"Crocodile", "1f40a"},
        {"Lizard", "1f98e"}, {"Turtle", "1f422"}, {"Snake", "1f40d"}, {"Volcano", "1f30b"}, {"Bone", "1f9b4"},
        {"Palm tree", "1f334"}, {"Footprints", "1f463"}}},
      {"Mystery", 2, 0x7E57C2, 0xFFCA28, 0xEC407A, P::Stars, P::Waves, "1f381",
       {{"Unicorn", "1f984"}, {"Rainbow", "1f308"}, {"Gift", "1f381"}, {"Teddy bear", "1f9f8"},
        {"Magic wand", "1fa84"}, {"Crystal ball", "1f52e"}, {"Crown", "1f451"}, {"Gem", "1f48e"},
        {"Robot", "1f916"}, {"Puzzle piece", "1f9e9"}, {"Nesting doll", "1fa86"}, {"Party popper", "1f389"},
        {"Friendly ghost", "1f47b"}, {"Carousel", "1f3a0"}}},
      {"Sea_Life", 0, 0x29B6F6, 0x26A69A, 0xFFF176, P::Waves, P::Dots, "1f433",
       {{"Whale", "1f433"}, {"Dolphin", "1f42c"}, {"Fish", "1f41f"}, {"Tropical fish", "1f420"},
        {"Puffer fish", "1f421"}, {"Shark", "1f988"}, {"Octopus", "1f419"}, {"Crab", "1f980"},
        {"Lobster", "1f99e"}, {"Shrimp", "1f990"}, {"Squid", "1f991"}, {"Seal", "1f9ad"}, {"Shell", "1f41a"},
        {"Coral", "1fab8"}, {"Jellyfish", "1fabc"}}},
      {"Bugs", 0, 0x9CCC65, 0xFF7043, 0xFFEE58, P::Dots, P::Zigzag, "1f41e",
       {{"Butterfly", "1f98b"}, {"Ladybug", "1f41e"}, {"Bee", "1f41d"}, {"Ant", "1f41c"}, {"Snail", "1f40c"},
        {"Caterpillar", "1f41b"}, {"Beetle", "1fab2"}, {"Cricket", "1f997"}, {"Spider", "1f577"},
        {"Worm", "1fab1"}}},
      {"Birds", 0, 0x4FC3F7, 0xFF8A65, 0xFFF59D, P::Hearts, P::Stripes, "1f99c",
       {{"Parrot", "1f99c"}, {"Penguin", "1f427"}, {"Owl", "1f989"}, {"Flamingo", "1f9a9"}, {"Peacock", "1f99a"},
        {"Swan", "1f9a2"}, {"Duck", "1f986"}, {"Eagle", "1f985"}, {"Dove", "1f54a"}, {"Dodo", "1f9a4"},
        {"Hatching chick", "1f423"}, {"Turkey", "1f983"}}},
      {"Farm", 0, 0xF06292, 0x8BC34A, 0xFFFFFF, P::Dots, P::Stripes, "1f404",
       {{"Cow", "1f404"}, {"Pig", "1f416"}, {"Sheep", "1f411"}, {"Horse", "1f40e"}, {"Goat", "1f410"},
        {"Hen", "1f414"}, {"Rooster", "1f413"}, {"Chick", "1f424"}, {"Donkey", "1facf"}, {"Tractor", "1f69c"},
        {"Water buffalo", "1f403"}}},
      {"Pets", 0, 0xFFB74D, 0x90CAF9, 0xF48FB1, P::Hearts, P::Dots, "1f436",
       {{"Puppy", "1f436"}, {"Kitten", "1f431"}, {"Hamster", "1f439"}, {"Bunny", "1f430"}, {"Poodle", "1f429"},
        {"Black cat", "1f408-200d-2b1b"}, {"Mouse", "1f42d"}, {"Chipmunk", "1f43f"}, {"Hedgehog", "1f994"},
        {"Frog", "1f438"}}},
      {"Fruit", 1, 0xEF5350, 0xFFCA28, 0x66BB6A, P::Dots, P::Waves, "1f353",
       {{"Apple", "1f34e"}, {"Banana", "1f34c"}, {"Grapes", "1f347"}, {"Strawberry", "1f353"},
        {"Watermelon", "1f349"}, {"Pineapple", "1f34d"}, {"Cherries", "1f352"}, {"Orange", "1f34a"},
        {"Pear", "1f350"}, {"Peach", "1f351"}, {"Lemon", "1f34b"}, {"Kiwi", "1f95d"}, {"Mango", "1f96d"},
        {"Coconut", "1f965"}, {"Blueberries", "1fad0"}}},
      {"Sweets", 1, 0xF48FB1, 0xCE93D8, 0xFFF59D, P::Stripes, P::Hearts, "1f9c1",
       {{"Ice cream", "1f368"}, {"Cupcake", "1f9c1"}, {"Donut", "1f369"}, {"Cookie", "1f36a"},
        {"Lollipop", "1f36d"}, {"Candy", "1f36c"}, {"Birthday cake", "1f382"}, {"Chocolate", "1f36b"},
        {"Pie", "1f967"}, {"Custard", "1f36e"}, {"Shaved ice", "1f367"}, {"Honey pot", "1f36f"},
        {"Shortcake", "1f370"}, {"Popcorn", "1f37f"}}},
      {"Veggies", 1, 0x66BB6A, 0xFF7043, 0xFFEB3B, P::Zigzag, P::Dots, "1f955",
       {{"Carrot", "1f955"}, {"Broccoli", "1f966"}, {"Corn", "1f33d"}, {"Tomato", "1f345"}, {"Potato", "1f954"},
        {"Eggplant", "1f346"}, {"Cucumber", "1f952"}, {"Bell pepper", "1fad1"}, {"Mushroom", "1f344"},
        {"Avocado", "1f951"}, {"Onion", "1f9c5"}, {"Garlic", "1f9c4"}, {"Peas", "1fadb"},
        {"Lettuce", "1f96c"}}},
      {"Space", 2, 0x3F51B5, 0x26C6DA, 0xFFD54F, P::Stars, P::Dots, "1f680",
       {{"Rocket", "1f680"}, {"Ringed planet", "1fa90"}, {"Moon", "1f319"}, {"Star", "2b50"}, {"Alien", "1f47d"},
        {"Flying saucer", "1f6f8"}, {"Astronaut", "1f9d1-200d-1f680"}, {"Satellite", "1f6f0"},
        {"Comet", "2604"}, {"Telescope", "1f52d"}, {"Earth", "1f30d"}, {"Sun", "1f31e"}}},
      {"Music", 2, 0xEC407A, 0x42A5F5, 0xFFEE58, P::Waves, P::Stars, "1f3b8",
       {{"Guitar", "1f3b8"}, {"Piano", "1f3b9"}, {"Drum", "1f941"}, {"Trumpet", "1f3ba"}, {"Violin", "1f3bb"},
        {"Saxophone", "1f3b7"}, {"Accordion", "1fa97"}, {"Banjo", "1fa95"}, {"Maracas", "1fa87"},
        {"Flute", "1fa88"}, {"Microphone", "1f3a4"}, {"Headphones", "1f3a7"}, {"Bell", "1f514"},
        {"Long drum", "1fa98"}}},
      {"Sports", 2, 0x43A047, 0x29B6F6, 0xFFFFFF, P::Stripes, P::Stars, "26bd",
       {{"Soccer ball", "26bd"}, {"Basketball", "1f3c0"}, {"Football", "1f3c8"}, {"Baseball", "26be"},
        {"Tennis ball", "1f3be"}, {"Volleyball", "1f3d0"}, {"Bowling", "1f3b3"}, {"Trophy", "1f3c6"},
        {"Medal", "1f3c5"}, {"Kite", "1fa81"}, {"Skateboard", "1f6f9"}, {"Ice skate", "26f8"},
        {"Yo-yo", "1fa80"}}},
      {"Home", 3, 0xFFB300, 0x81D4FA, 0xE57373, P::Stripes, P::Dots, "1f6cb",
       {{"Bed", "1f6cf"}, {"Couch", "1f6cb"}, {"Chair", "1fa91"}, {"Door", "1f6aa"}, {"Window", "1fa9f"},
        {"Bathtub", "1f6c1"}, {"Teapot", "1fad6"}, {"Alarm clock", "23f0"}, {"Broom", "1f9f9"}, {"Soap", "1f9fc"},
        {"Toothbrush", "1faa5"}, {"Mirror", "1fa9e"}, {"Key", "1f511"}, {"Light bulb", "1f4a1"}}},
      {"Clothes", 3, 0x5C6BC0, 0xF06292, 0xFFF176, P::Dots, P::Zigzag, "1f455",
       {{"T-shirt", "1f455"}, {"Dress", "1f457"}, {"Jeans", "1f456"}, {"Socks", "1f9e6"}, {"Cap", "1f9e2"},
        {"Scarf", "1f9e3"}, {"Gloves", "1f9e4"}, {"Coat", "1f9e5"}, {"Sneaker", "1f45f"}, {"Boot", "1f462"},
        {"Sunglasses", "1f576"}, {"Backpack", "1f392"}, {"Swimsuit", "1fa71"}, {"Top hat", "1f3a9"}}},
      {"Garden", 3, 0x66BB6A, 0xF06292, 0xFFEB3B, P::Hearts, P::Waves, "1f33b",
       {{"Sunflower", "1f33b"}, {"Tulip", "1f337"}, {"Rose", "1f339"}, {"Daisy", "1f33c"}, {"Hibiscus", "1f33a"},
        {"Cactus", "1f335"}, {"Tree", "1f333"}, {"Pine tree", "1f332"}, {"Seedling", "1f331"},
        {"Potted plant", "1fab4"}, {"Maple leaf", "1f341"}, {"Bouquet", "1f490"}, {"Cherry blossom", "1f338"}}},
  };
}

}  // namespace

// Returns a reference, so callers can loop over the list repeatedly or keep references to its
// entries without copying. ContentGenerator::themes() does both: one pass collects the theme names
// and a second one draws.
const std::vector<ThemeSpec>& Catalogue::themes() {
  // A function-local static is built on the first call, even if several threads arrive together,
  // and lives until the program ends. Later calls skip make_catalogue(), so references taken
  // earlier stay valid.
  static const std::vector<ThemeSpec> themes = make_catalogue();
  return themes;
}

}  // namespace kiblo::gen
