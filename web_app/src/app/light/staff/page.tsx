// The people area's Today, also at its older address.
export { default } from "../people/page";
