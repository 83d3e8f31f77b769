#include "diskadmin/da_browser_art.h"

extern const FXEmbeddedArt fxart_da_computer_16;
extern const FXEmbeddedArt fxart_da_computer_32;
extern const FXEmbeddedArt fxart_da_computer_48;
extern const FXEmbeddedArt fxart_da_disk_16;
extern const FXEmbeddedArt fxart_da_disk_32;
extern const FXEmbeddedArt fxart_da_disk_48;
extern const FXEmbeddedArt fxart_da_container_16;
extern const FXEmbeddedArt fxart_da_container_32;
extern const FXEmbeddedArt fxart_da_container_48;
extern const FXEmbeddedArt fxart_da_primary_16;
extern const FXEmbeddedArt fxart_da_primary_32;
extern const FXEmbeddedArt fxart_da_primary_48;
extern const FXEmbeddedArt fxart_da_primary_second_16;
extern const FXEmbeddedArt fxart_da_primary_second_32;
extern const FXEmbeddedArt fxart_da_primary_second_48;
extern const FXEmbeddedArt fxart_da_primary_third_16;
extern const FXEmbeddedArt fxart_da_primary_third_32;
extern const FXEmbeddedArt fxart_da_primary_third_48;
extern const FXEmbeddedArt fxart_da_other_16;
extern const FXEmbeddedArt fxart_da_other_32;
extern const FXEmbeddedArt fxart_da_other_48;
extern const FXEmbeddedArt fxart_da_other_third_16;
extern const FXEmbeddedArt fxart_da_other_third_32;
extern const FXEmbeddedArt fxart_da_other_third_48;
extern const FXEmbeddedArt fxart_da_unallocated_16;
extern const FXEmbeddedArt fxart_da_unallocated_32;
extern const FXEmbeddedArt fxart_da_unallocated_48;
extern const FXEmbeddedArt fxart_da_extended_16;
extern const FXEmbeddedArt fxart_da_extended_32;
extern const FXEmbeddedArt fxart_da_extended_48;
extern const FXEmbeddedArt fxart_da_safehold_16;
extern const FXEmbeddedArt fxart_da_safehold_32;
extern const FXEmbeddedArt fxart_da_safehold_48;
extern const FXEmbeddedArt fxart_da_problem_16;
extern const FXEmbeddedArt fxart_da_problem_32;
extern const FXEmbeddedArt fxart_da_problem_48;

namespace diskadmin {

const FXEmbeddedArt& browserIconArt(int32_t index) {
  static const FXEmbeddedArt* const kPictures[] = {
      &fxart_da_computer_16,       &fxart_da_computer_32,       &fxart_da_computer_48,
      &fxart_da_disk_16,           &fxart_da_disk_32,           &fxart_da_disk_48,
      &fxart_da_container_16,      &fxart_da_container_32,      &fxart_da_container_48,
      &fxart_da_primary_16,        &fxart_da_primary_32,        &fxart_da_primary_48,
      &fxart_da_primary_second_16, &fxart_da_primary_second_32, &fxart_da_primary_second_48,
      &fxart_da_primary_third_16,  &fxart_da_primary_third_32,  &fxart_da_primary_third_48,
      &fxart_da_other_16,          &fxart_da_other_32,          &fxart_da_other_48,
      &fxart_da_other_third_16,    &fxart_da_other_third_32,    &fxart_da_other_third_48,
      &fxart_da_unallocated_16,    &fxart_da_unallocated_32,    &fxart_da_unallocated_48,
      &fxart_da_extended_16,       &fxart_da_extended_32,       &fxart_da_extended_48,
      &fxart_da_safehold_16,       &fxart_da_safehold_32,       &fxart_da_safehold_48,
      &fxart_da_problem_16,        &fxart_da_problem_32,        &fxart_da_problem_48,
  };
  return *kPictures[index];
}

}  // namespace diskadmin
