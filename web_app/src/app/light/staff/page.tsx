// The people area's Today, also at its older address.
export { PeopleTodayPage as default } from "@web/lib/people-today/today-page";
